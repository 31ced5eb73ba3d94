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
	o_color = texture(t0, v_uv) * v_color + g_colorAdd;
}
