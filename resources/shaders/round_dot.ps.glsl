#version 330 core
// cbuffer PSConstants2D : register(b0)
layout(std140) uniform PSConstants2D
{
	vec4 g_colorAdd;
	vec4 g_sdfParam;
	vec4 g_internal;
};
in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main()
{
	float t = v_uv.x * 0.5;
	float x = 1.0 - 2.0 * (t - trunc(t));
	float q = pow(2.0 * abs(x), 2.0) + v_uv.y * v_uv.y;
	float a = 1.0 - min(pow(q, 8.0), 1.0);
	o_color = vec4(v_color.rgb, v_color.a * a) + g_colorAdd;
}
