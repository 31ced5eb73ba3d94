// @y = @g[0] = gx through an Array<C@> slot: the replaced object's destructor drops every other handle to the new object
class C { int v = 5; ~C() { if (arm) { arm = false; @gx = null; @g[0] = null; } } }
bool arm = false;
Array<C@> g(1);
C@ gx;
int Main() { @g[0] = C(); @gx = C(); arm = true; C@ y; @y = @g[0] = gx; return y.v; }
