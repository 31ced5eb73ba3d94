#include <Orbak.hpp>

using namespace orb;

void Main()
{
	while (System::Update())
	{
	}
}
