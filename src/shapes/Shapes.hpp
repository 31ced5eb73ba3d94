#pragma once
// The 2D shape value types.
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "FloatQuad.hpp"
#include "FloatRect.hpp"
#include "Line.hpp"
#include "LineStyle.hpp"
#include "Quad.hpp"
#include "Rect.hpp"
#include "RectF.hpp"
#include "RoundRect.hpp"
#include "Triangle.hpp"
