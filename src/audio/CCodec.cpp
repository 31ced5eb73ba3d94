#include "CCodec.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakCodec* IOrbakCodec::Create() { return new CCodec(); }

	CCodec::CCodec() = default;

	CCodec::~CCodec() { LOG_TRACE(U"CCodec::~CCodec()"); }

	void CCodec::init()
	{
		LOG_TRACE(U"CCodec::init()");
	}

	Wave CCodec::decode(IReader&) { return Wave{}; }
}
