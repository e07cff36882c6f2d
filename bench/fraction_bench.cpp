// Reading, each operator, and one whole operation click (two reads, the
// operator, the result text twice and the decimal text), for ordinary texts
// and for the inputs that make reduction work hardest. Reduction takes
// remainders, so its worst case is a pair of consecutive Fibonacci numbers:
// 1836311903/1134903170 takes the most steps of any pair that fits in 32 bits.

#include <benchmark/benchmark.h>

#include <string>

#include "arith/fraction.h"
#include "tests/operations_table.h"
#include "ui/operations.h"

namespace {

const std::string kOrdinary = "3/4";
const std::string kFibonacci = "1836311903/1134903170";
// A paste of a megabyte: a million blanks, then the fraction.
const std::string kMegabyte = std::string(1 << 20, ' ') + "1/2";

void BM_Parse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        Fraction f;
        f.Parse(text);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK_CAPTURE(BM_Parse, ordinary, kOrdinary);
BENCHMARK_CAPTURE(BM_Parse, fibonacci, kFibonacci);
BENCHMARK_CAPTURE(BM_Parse, megabyte, kMegabyte)->Unit(benchmark::kMillisecond);

void BM_Operator(benchmark::State& state, char op, Fraction left, Fraction right)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        Fraction result = Apply(left, op, right);
        benchmark::DoNotOptimize(result);
    }
}
// Ordinary operands, and operands whose raw result reduces through the
// longest chain of remainders that still fits.
BENCHMARK_CAPTURE(BM_Operator, add_ordinary, '+', Fraction(1, 2), Fraction(1, 3));
BENCHMARK_CAPTURE(BM_Operator, add_fibonacci, '+', Fraction(701408733, 1134903170), Fraction(1, 1));
BENCHMARK_CAPTURE(BM_Operator, subtract_ordinary, '-', Fraction(1, 2), Fraction(1, 3));
BENCHMARK_CAPTURE(BM_Operator, subtract_fibonacci, '-', Fraction(1836311903, 1134903170), Fraction(1, 1));
BENCHMARK_CAPTURE(BM_Operator, multiply_ordinary, '*', Fraction(1, 2), Fraction(2, 3));
BENCHMARK_CAPTURE(BM_Operator, multiply_fibonacci, '*', Fraction(1836311903, 1), Fraction(1, 1134903170));
BENCHMARK_CAPTURE(BM_Operator, divide_ordinary, '/', Fraction(1, 2), Fraction(1, 3));
BENCHMARK_CAPTURE(BM_Operator, divide_fibonacci, '/', Fraction(1836311903, 1), Fraction(1134903170, 1));

void BM_Request(benchmark::State& state, const std::string& left, const std::string& right)
{
    Calculator calculator;
    const FractionBox leftBox{left, "'" + left + "'", "Left Fraction:"};
    const FractionBox rightBox{right, "'" + right + "'", "Right Fraction:"};
    for (auto _ : state) {
        FormUpdate update = OperationRequest(calculator, Operation::Add, leftBox, rightBox, ".");
        benchmark::DoNotOptimize(update);
    }
}
BENCHMARK_CAPTURE(BM_Request, ordinary, std::string("1/2"), std::string("1/3"));
BENCHMARK_CAPTURE(BM_Request, fibonacci, kFibonacci, std::string("0/1"));
BENCHMARK_CAPTURE(BM_Request, megabyte, kMegabyte, std::string("1/3"))->Unit(benchmark::kMillisecond);
// Both texts and the result take the longest remainder chains.
BENCHMARK_CAPTURE(BM_Request, fibonacci_everywhere, std::string("701408733/1134903170"), std::string("1836311903/1836311903"));

}  // namespace
