// Turns the bytes a terminal sends into the console's key codes: a key with a character
// comes as its code page 852 code, a key without one as 0 followed by its second code.
#pragma once
