// @h.p = C() through a handle property's set accessor: the accessor stores its parameter (a negative frame offset)
class C {}
class H { C@ m; C@ p { get { return m; } set { @m = value; } } }
int Main() { H h; @h.p = C(); return 0; }
