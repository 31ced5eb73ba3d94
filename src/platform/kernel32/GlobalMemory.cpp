#include "platform/kernel32/GlobalMemory.hpp"
#include <new>
#include <vector>

namespace
{
	struct Block
	{
		std::vector<unsigned char> bytes;
	};
} // namespace

HGLOBAL GlobalAlloc(UINT, const SIZE_T bytes)
{
	// Always zeroed: nothing of an earlier block can leak through a block handed to another program.
	auto* block = new (std::nothrow) Block{};
	if (!block)
	{
		return nullptr;
	}
	try
	{
		block->bytes.resize(bytes);
	}
	catch (const std::bad_alloc&)
	{
		delete block;
		return nullptr;
	}
	return block;
}

LPVOID GlobalLock(const HGLOBAL block)
{
	if (!block)
	{
		return nullptr;
	}
	auto& bytes = static_cast<Block*>(block)->bytes;
	// A block of zero bytes still locks to a valid address.
	return bytes.empty() ? static_cast<void*>(block) : bytes.data();
}

BOOL GlobalUnlock(HGLOBAL)
{
	// No lock count: FALSE is "no longer locked".
	return FALSE;
}

SIZE_T GlobalSize(const HGLOBAL block)
{
	return block ? static_cast<Block*>(block)->bytes.size() : 0;
}

HGLOBAL GlobalFree(const HGLOBAL block)
{
	delete static_cast<Block*>(block);
	return nullptr;
}
