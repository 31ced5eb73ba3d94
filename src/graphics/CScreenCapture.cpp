#include "CScreenCapture.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakScreenCapture* IOrbakScreenCapture::Create() { return new CScreenCapture(); }

	CScreenCapture::CScreenCapture() = default;

	CScreenCapture::~CScreenCapture() { LOG_TRACE(U"CScreenCapture::~CScreenCapture()"); }

	void CScreenCapture::init()
	{
		LOG_TRACE(U"CScreenCapture::init()");
	}

	void CScreenCapture::update()
	{
		
	}
}
