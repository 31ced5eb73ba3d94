// A script exception in a called function with arguments, caught 300 times: each catch must leave the context stack as the try found it
void f(int a, int b, double c) { int z = 0; z = 1 / z; }
int Main() { int c = 0; for (int i = 0; i < 300; i++) { try { f(1, 2, 3.0); } catch { c++; } } return c; }
