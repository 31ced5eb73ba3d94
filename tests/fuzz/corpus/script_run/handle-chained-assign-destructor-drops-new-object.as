// @y = @gh = gx: the replaced object's destructor drops every other handle to the new object, which y must still get alive
class C { ~C() { if (arm) { arm = false; @gx = null; @gh = null; } } }
bool arm = false;
C@ gh;
C@ gx;
int Main() { @gh = C(); @gx = C(); arm = true; C@ y; @y = @gh = gx; return 0; }
