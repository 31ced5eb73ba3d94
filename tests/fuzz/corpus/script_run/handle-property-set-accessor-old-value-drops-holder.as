// A property set accessor whose old value's destructor drops the holder
class C { int v = 9; ~C() { if (arm) { arm = false; @gh = null; } } }
class H { C@ m; C@ p { get { return m; } set { @m = value; } } }
bool arm = false; H@ gh;
int Main() { @gh = H(); @gh.p = C(); arm = true; C@ n = C(); @gh.p = n; return gh is null ? n.v : -1; }
