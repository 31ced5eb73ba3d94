// Value assignment chains of script objects whose members' destructors drop both sides
class M { ~M() { if (arm) { arm = false; @g1 = null; @g2 = null; } } }
class C { M@ a; M@ b; int x; }
bool arm = false; C@ g1; C@ g2;
int Main() { @g1 = C(); @g2 = C(); @g1.a = M(); @g2.a = M(); C src; src.x = 5; @src.a = M(); arm = true; C y; y = g1 = g2 = src; return y.x; }
