# Velmora computes its extended arithmetic itself, in standard C++20, so it needs nothing of
# the target's floating-point hardware nor of its long double: every target builds the same
# digits. Only the C++ standard is required here.
