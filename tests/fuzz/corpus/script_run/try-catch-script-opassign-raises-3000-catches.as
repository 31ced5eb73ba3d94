// A script opAssign that raises inside try/catch, 3000 times: the caught call's arguments must not stay on the context stack
class C { C& opAssign(const C&in o) { int z = 0; z = 1 / z; return this; } }
int Main() { int c = 0; C d; for (int i = 0; i < 3000; i++) { try { C e; e = d; } catch { c++; } } return c; }
