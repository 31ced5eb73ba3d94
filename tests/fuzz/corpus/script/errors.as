#include "missing.as"
int Main() { return undefinedThing + ; }
#pragma once
class { 
