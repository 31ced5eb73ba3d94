// The same with Optional locals, the second one's assignment raising: its storage must be released
class C { int v; C& opAssign(const C&in o) { int z = 0; z = 1 / z; return this; } }
int Main() { int c = 0; C src; try { Optional<C> o(src); } catch { c++; } try { Optional<C> o; o = src; } catch { c++; } return c; }
