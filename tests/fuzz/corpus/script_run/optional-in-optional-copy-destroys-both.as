class C { int v; C() { if (armed) { oo.reset(); g.resize(0); } } }
bool armed = false;
Optional<Optional<C>> oo;
Array<Optional<C>> g(1);
int Main() { Optional<C> e; oo = e; g[0] = C(); armed = true; oo.value() = g[0]; return 0; }
