class C { ~C() { @h = null; } }
C@ h;
int Main() { @h = C(); return 0; }
