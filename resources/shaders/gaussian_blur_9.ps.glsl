#version 330 core
// cbuffer PSConstants2D : register(b0)
layout(std140) uniform PSConstants2D
{
	vec4 g_colorAdd;
	vec4 g_sdfParam;
	vec2 g_pixelSize;
	vec2 g_direction;
};
in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D t0;
void main()
{
	vec2 d = g_direction * g_pixelSize;
	o_color = 0.227027027 * texture(t0, v_uv)
		+ 0.3162162162 * (texture(t0, v_uv + 1.3846153846 * d) + texture(t0, v_uv - 1.3846153846 * d))
		+ 0.0702702703 * (texture(t0, v_uv + 3.2307692308 * d) + texture(t0, v_uv - 3.2307692308 * d));
}
