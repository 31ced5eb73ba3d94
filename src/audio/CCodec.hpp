#pragma once
#include "IOrbakCodec.hpp"

namespace orb
{
	class CCodec final : public IOrbakCodec
	{
	public:
		CCodec();
		~CCodec() override;
		void init() override;
		[[nodiscard]] Wave decode(IReader& reader) override;
	};
}
