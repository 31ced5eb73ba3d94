// A script copy constructor whose body empties the array holding its source, by declaration, by initialisation
// and for a handle; a Grid cell and Optional::value as the source of a script opAssign that empties them
class C
{
	int v = 5;
	C() {}
	C(const C&in o) { arr.resize(0); v = o.v; }
	C& opAssign(const C&in o) { if (arm) { arm = false; grid.resize(0, 0); opt.reset(); } v = o.v; return this; }
}
bool arm = false;
Array<C> arr;
Grid<C> grid;
Optional<C> opt;
int Main()
{
	int sum = 0;
	arr.resize(2); arr[1].v = 1; C a(arr[1]); sum += a.v;
	arr.resize(2); arr[1].v = 2; C b = arr[1]; sum += b.v;
	arr.resize(2); arr[1].v = 3; C@ h = C(arr[1]); sum += h.v;
	grid.resize(2, 1); grid[1, 0].v = 4; arm = true; grid[0, 0] = grid[1, 0]; sum += 4;
	opt = C(); opt.value().v = 5; C c; arm = true; c = opt.value(); sum += c.v;
	return sum;
}
