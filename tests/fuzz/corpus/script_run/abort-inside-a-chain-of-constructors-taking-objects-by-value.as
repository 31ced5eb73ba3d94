// Chains of script constructors taking a script object and a String by value, ended by the call-depth limit inside
// try, repeated: wherever the deadline's abort lands (at a factory's entry, before it hands its arguments to the
// constructor, under memcheck every time), the objects made for that call are released
int live = 0;
class P { int v; P() { live++; } P(int x) { v = x; live++; } ~P() { live--; } }
class N { N@ next; P p; N(int d, P q, String s) { p = q; if (d > 0) @next = N(d - 1, P(d), s); } ~N() {} }
class M { M@ next; Array<P> ps(2); M(int d) { if (d > 0) @next = M(d - 1); } }
int Main() {
  int c = 0;
  for (int i = 0; i < 4; i++) { try { N n(1000000, P(1), "abc"); } catch { c++; } }
  for (int i = 0; i < 2; i++) { try { M m(1000000); } catch { c++; } }
  return (c == 6 && live == 0) ? 0 : 100 + live;
}
