// Exercises the core script types; every line the script returns is compared with a golden text.
class Item
{
	String name;
	int weight;
	Item() {}
	Item(const String&in n, int w) { name = n; weight = w; }
}

bool Lighter(const Item&in a, const Item&in b) { return a.weight < b.weight; }

Array<String>@ Lines()
{
	Array<String> lines;

	Array<int> numbers;
	uint seed = 12345;
	for (uint i = 0; i < 1000000; ++i)
	{
		seed = seed * 1103515245 + 12345;
		numbers.push_back(int((seed >> 8) % 1000000));
	}
	numbers.sort();
	bool ordered = true;
	for (uint i = 1; i < numbers.size(); ++i)
	{
		if (numbers[i - 1] > numbers[i])
		{
			ordered = false;
		}
	}
	lines.push_back(Format("numbers: ", numbers.size(), " sorted: ", ordered, " first: ", numbers.front(), " last: ", numbers.back()));
	numbers.sortDesc();
	lines.push_back(Format("descending from: ", numbers[0], " median: ", numbers[500000]));

	Array<Item> items = {Item("pear", 3), Item("apple", 1), Item("fig", 3), Item("kiwi", 2)};
	items.sort(Lighter);
	String order;
	for (uint i = 0; i < items.size(); ++i)
	{
		order += (i > 0 ? " " : "") + items[i].name;
	}
	lines.push_back(Format("items: ", order));

	Grid<int> g = {{1, 2, 3}, {4, 5, 6}};
	g.resize(4, 2);
	lines.push_back(Format("grid: ", g.width(), "x", g.height(), " g[2, 1] = ", g[2, 1], " new cell: ", g[3, 0]));

	Optional<int> found = none;
	for (uint i = 0; i < items.size(); ++i)
	{
		if (items[i].weight == 2)
		{
			found = int(i);
		}
	}
	Optional<String> nothing = unspecified;
	lines.push_back(Format("found: ", found.value(), " ", nothing.has_value(), " ", nothing.value_or("fallback"), " ", none));
	lines.push_back(Format("clamp: ", Clamp(15, 0, 10), " max: ", Max(2.5, 1.0), " third: ", 1.0 / 3.0, " in range: ", InRange(uint8(200), uint8(0), uint8(100))));
	return lines;
}
