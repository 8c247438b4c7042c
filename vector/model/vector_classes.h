#pragma once

// Registers every persistent class of the vector library with the object factory. It runs once
// by itself when a program that links the library starts (the library's link options keep its
// unit in every such program); calling it again changes nothing. True when every class is
// registered.
bool RegisterVectorClasses();
