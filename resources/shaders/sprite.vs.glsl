#version 330 core
// cbuffer VSConstants2D : register(b0)
layout(std140) uniform VSConstants2D
{
	vec4 g_transform[2];
	vec4 g_colorMul;
};
in vec2 in_POSITION0;
in vec2 in_TEXCOORD0;
in vec4 in_COLOR0;
out vec4 v_color;
out vec2 v_uv;
void main()
{
	vec2 p = in_POSITION0.x * g_transform[0].xy + in_POSITION0.y * g_transform[1].xy + g_transform[0].zw;
	// Clip y is negated so that row 0 of every render target is the top.
	gl_Position = vec4(p.x, -p.y, g_transform[1].zw);
	v_color = in_COLOR0 * g_colorMul;
	v_uv = in_TEXCOORD0;
}
