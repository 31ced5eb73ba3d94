// Draws shapes, a texture painted pixel by pixel and text each frame until the engine's update says stop.

// Left half magenta, right half cyan.
Texture TwoTonePicture()
{
	Image image(32, 32);
	for (uint y = 0; y < image.height(); ++y)
	{
		for (uint x = 0; x < image.width(); ++x)
		{
			image[x, y] = (x < 16) ? Color(255, 0, 255) : Color(0, 255, 255);
		}
	}
	return Texture(image);
}

void Main()
{
	const Texture picture = TwoTonePicture();
	const Polygon square = {Vec2(600, 100), Vec2(700, 100), Vec2(700, 200), Vec2(600, 200)};
	const LineString corner = {Vec2(50, 400), Vec2(150, 400), Vec2(150, 500)};
	const Font font(40);
	while (System::Update())
	{
		Rect(50, 50, 100, 100).draw(Color(255, 0, 0));
		Circle(300, 100, 50).draw(ColorF(0, 1, 0));
		Triangle(450, 50, 550, 50, 500, 150).draw(ColorF(0, 0, 1));
		corner.draw(10, ColorF(1, 1, 0));
		square.draw(ColorF(1, 0.5, 0));
		font("Orbak ", 42).draw(560, 420, ColorF(1, 1, 1));
		{
			const Transformer2D moved(Mat3x2::Translate(200, 300));
			picture.draw(250, 150);
			Circle(0, 0, 20).draw(ColorF(1, 1, 1));
		}
	}
}
