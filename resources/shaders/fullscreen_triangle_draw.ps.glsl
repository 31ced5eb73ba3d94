#version 330 core
in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D t0;
void main()
{
	o_color = vec4(texture(t0, v_uv).rgb, 1.0);
}
