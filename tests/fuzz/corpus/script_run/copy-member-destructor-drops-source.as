// dst = gs, default opAssign: a replaced member's destructor drops the last handle to the source while it is copied from
class M { ~M() { if (arm) { arm = false; @gs = null; } } }
class C { M@ a; M@ b; M@ c; int x; }
bool arm = false;
C@ gs;
int Main() { @gs = C(); @gs.a = M(); @gs.b = M(); gs.x = 1; C dst; @dst.a = M(); @dst.b = M(); @dst.c = M(); arm = true; dst = gs; return dst.x; }
