// A handle parameter by reference (C@&) refers to a handle kept elsewhere: what the function calls through it, or
// passes it on to, drops that handle while the object is in use
class C { int v = 5; int Get() { @gh = null; return v; } C& opAssign(const C&in o) { @gh = null; v = o.v; return this; } }
C@ gh;
int ByConstIn(const C&in o) { @gh = null; return o.v; }
int ByInout(C& o) { @gh = null; return o.v; }
int Call(C@& h) { return h.Get(); }
int PassOn(C@& h) { return ByConstIn(h); }
int PassOnInout(C@& h) { return ByInout(h); }
int CopyFrom(C@& h) { C c; c = h; return c.v; }
int Main()
{
	int sum = 0;
	@gh = C(); sum += Call(gh);
	@gh = C(); sum += PassOn(gh);
	@gh = C(); sum += PassOnInout(gh);
	@gh = C(); sum += CopyFrom(gh);
	return sum;
}
