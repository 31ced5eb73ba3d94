// Optional<C>(value) whose copy raises: the constructor releases its block and element
class C { Array<int> pad(1000); C& opAssign(const C&in o) { int z = 0; z = 1 / z; return this; } }
int Main() { Optional<C> x(C()); return 0; }
