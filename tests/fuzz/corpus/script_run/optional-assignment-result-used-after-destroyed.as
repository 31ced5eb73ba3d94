class C { C& opAssign(const C&in o) { g.resize(0); return this; } }
Array<Optional<C>> g(1);
int Main() { bool b = (g[0] = C()).has_value(); return b ? 1 : 0; }
