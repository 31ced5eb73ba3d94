// gd = src, default opAssign: a replaced member's destructor drops the last handle to the destination while it is copied into
class M { ~M() { if (arm) { arm = false; @gd = null; } } }
class C { M@ a; M@ b; M@ c; int x; }
bool arm = false;
C@ gd;
int Main() { @gd = C(); @gd.a = M(); @gd.b = M(); @gd.c = M(); C src; @src.a = M(); arm = true; gd = src; return 0; }
