// A class whose base has only a constructor with parameters (so no copy) appended to an Array: the default copy
// called the base's missing copy and crashed; the class now has none, and the append raises
class A { int v; A(int x) { v = x; } }
class B : A { int w; B() { super(1); } }
int Main() { Array<B> list; B x; list.push_back(x); return int(list.size()); }
