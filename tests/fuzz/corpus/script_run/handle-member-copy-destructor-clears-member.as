class C { ~C() { @holder.c = null; } }
class H { C@ c; }
H holder;
H other;
int Main() { @holder.c = C(); holder = other; return 0; }
