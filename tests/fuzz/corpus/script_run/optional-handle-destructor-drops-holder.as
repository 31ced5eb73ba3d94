class C { ~C() { @h = null; } }
class H { Optional<C@> o; }
H@ h = H();
int Main() { h.o = C(); C c; h.o.reset(c); return 0; }
