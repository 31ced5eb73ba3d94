t n) { count += n; }
}
namespace N { int twice(Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[fer c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[metour { Red, Green = 5 }
int Main c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
eum Colour { Red, Green = 5 }
int Main c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[metour { Red, Green = 5 }
int Main c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) ((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[metour { Red, Green = 5 }
int Main c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[meta]
class Counter
{
	[field]ng> a;
	avoi
}
d add(int n) { count += n; }
}
namespace N { ied, Green = 5 }
int Main()
{
	Counter n) ((size());
ass Counter
{
	[fááááng> a;
	a 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colou{ return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[meta]
class Counter
{
	[field]ng> a;
	avoi
}
d add(int n) { count += n; }
}
namespace N { ied, Green = 5 }
int Main()
{
	Counter n) ((size());
ass Counter
{
	[fááááng> a;
	a 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } vnum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) ((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[metour { Red, Green = 5 }
int Main c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N g{ int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d ad}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@un` = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[meta]
class Counter
{
	[field]ng> a;
	avoi
}
d add(int n) { count += n; }
}
namespace N { ied, Green = 5 }
int Main()
{
	Counter n) ((size());
ass Counter
{
	[fááááng> a;
	a 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colou{ return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter n add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.de "MAIN.as"
[meta]
class Counter
{
	[t co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3 DEB
class Counter
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[meta]
class Counter
{
	[field]ng> a;
	avoi
}
d add(int n) { count += n; }
}
namespace N { ied, Green = 5 }
int Main()
{
	Counter n) ((size());
ass Counter
{
	[fááááng> a;
	a 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::
{
	[field]ng> a;
	a.resize(uint(1) << 28);
	return 0; int co@unt = 0;
	voi
}
d add(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
{ count += n; }
}
namespace N { (((((((((((((((((((((((((((((((ÿÿÿÿÿÿ A
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter c;
	c.add(N::twice(3));
	dd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cd(int n) { count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Counter}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cclude "MAIN.as"
[meta]
class Counter
{
	[field]ng> a;
	avoi
}
d add(int n) { count += n; }
}
namespace N { ied, Green = 5 }
()
{
{ count += n; }
}
namespace N { int twice(int x) { return x * 2; } v}
enum Colour { Red, Green = 5 }
int Main()
{
	Cou