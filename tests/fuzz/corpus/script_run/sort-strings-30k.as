int Main() { Array<String> a; uint seed = 7; for (uint i = 0; i < 30000; ++i) { seed = seed * 1103515245 + 12345; a.push_back(Format(seed >> 4)); } a.sort(); a.sortDesc(); return int(a.size()); }
