#pragma once
// Design lengths at a display scale, as every layout of the program computes them: the float factor widened
// to double, multiplied, and each length or edge truncated toward zero by itself, never rounded:
// 1.25·16 = 20, 1.2·16 = 19 (19.2000003), 1.2·-5 = -6 (-6.0000001).

// A length or an edge already formed in double precision (a scaled sum or difference), truncated toward zero.
inline int Truncated(double value) { return static_cast<int>(value); }

// A design length at the factor: trunc((double)scale · length).
inline int Scaled(float scale, double length) { return Truncated(static_cast<double>(scale) * length); }
