// preprocessor, metadata and the engine's types
#if DEBUG
int Broken(
#endif
#include "MAIN.as"
[meta]
class Counter
{
	[field] int count = 0;
	void add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } }
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	Array<int> a = {1, 2, 3};
	String s = "あ" + Format(c.count);
	return c.count + a.size() + int(s.size());
}
