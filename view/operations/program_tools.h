#pragma once

// Keeps every tool unit of the program in a static link: each registers itself from a static
// object nothing else names, so the registry names them all here.
void KeepProgramTools();
