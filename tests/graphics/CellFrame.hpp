#pragma once
// What the one-frame cell programs (prog_every_primitive, prog_every_shape) and their tests share: 100 x 100 cells,
// eight to a row, on the 800 x 600 scene, a palette of distinct colours and the background around the cells.
namespace orbtest::cell_frame
{
	constexpr int CellSide = 100;
	constexpr int Columns = 8;
	constexpr int SceneWidth = 800;
	constexpr int SceneHeight = 600;

	struct RGB
	{
		int r, g, b;
	};

	constexpr RGB Background{24, 24, 24};

	// Channels from {0, 85, 170, 255}, never black or the background; distinct for i from 0 to 62.
	constexpr RGB PaletteColor(int i)
	{
		i += 1;
		return {(i % 4) * 85, (i / 4 % 4) * 85, (i / 16 % 4) * 85};
	}

	constexpr int CellLeft(int cell)
	{
		return (cell % Columns) * CellSide;
	}
	constexpr int CellTop(int cell)
	{
		return (cell / Columns) * CellSide;
	}
} // namespace orbtest::cell_frame
