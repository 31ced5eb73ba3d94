// Objects passed by &inout (the function gets the object itself) whose holder the function empties or drops: an
// Array element, a method's argument, a global handle, a Grid cell, an element of an Array held by an Array
class C { int v = 5; int Take(C& o) { arr.resize(0); return v + o.v; } }
Array<C> arr;
Grid<C> grid;
Array<Array<C>> nested;
C@ gh;
int ByInout(C& x) { arr.resize(0); @gh = null; grid.resize(0, 0); nested.resize(0); return x.v; }
int Main()
{
	int sum = 0;
	arr.resize(2); sum += ByInout(arr[1]);
	arr.resize(2); sum += arr[0].Take(arr[1]);
	@gh = C(); sum += ByInout(gh);
	grid.resize(2, 2); sum += ByInout(grid[1, 1]);
	nested.resize(1); nested[0].resize(1); sum += ByInout(nested[0][0]);
	return sum;
}
