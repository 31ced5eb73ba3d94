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
	float t = v_uv.x / 3.0;
	float x = 3.0 * (t - trunc(t)) - 1.0;
	float ax = abs(x);
	float a = (ax < 1.0 - v_uv.y) ? 1.0 : ((ax < 1.0) ? (1.0 - ax) / v_uv.y : 0.0);
	o_color = vec4(v_color.rgb, v_color.a * a) + g_colorAdd;
}
