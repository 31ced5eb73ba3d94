class C { int v; ~C() { if (h !is null) { h.o = C(); h.o.reset(); } o = C(); } }
class H { Optional<C> o; }
H@ h = H();
Optional<C> o = C();
Array<Optional<C>> g = {C(), C()};
int Main() { h.o = C(); return 0; }
