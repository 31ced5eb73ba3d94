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
uniform sampler2D t0;
void main()
{
	vec3 s = texture(t0, v_uv).rgb;
	float m = max(min(s.r, s.g), min(max(s.r, s.g), s.b));
	float d = m + g_sdfParam.y - 0.5;
	vec2 w = vec2(0.5 / (abs(dFdx(v_uv.x)) + abs(dFdy(v_uv.x))), 0.5 / (abs(dFdx(v_uv.y)) + abs(dFdy(v_uv.y))));
	float k = dot(g_sdfParam.x / vec2(textureSize(t0, 0)), w);
	float alpha = clamp(d * k + 0.5, 0.0, 1.0);
	o_color = vec4(v_color.rgb, v_color.a * alpha) + g_colorAdd;
}
