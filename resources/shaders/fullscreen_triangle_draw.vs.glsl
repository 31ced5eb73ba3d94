#version 330 core
out vec4 v_color;
out vec2 v_uv;
void main()
{
	float gx = float(gl_VertexID >> 1);
	float gy = float(gl_VertexID & 1);
	gl_Position = vec4(4.0 * gx - 1.0, -(4.0 * gy - 1.0), 0.0, 1.0);
	v_uv = vec2(2.0 * gx, 1.0 - 2.0 * gy);
	v_color = vec4(1.0);
}
