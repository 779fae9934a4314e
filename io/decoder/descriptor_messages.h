#pragma once
// Messages with open descriptors attached, over the Unix sockets between the program, the decoder
// program and its workers, and writing a whole buffer to a pipe.

#include <cstddef>
#include <cstdint>
#include <vector>

// Sends the bytes as one message with the descriptors attached (the sender's stay open); false
// when the other end has gone (errno says how) or took less.
bool sendWithDescriptors(int socket, const uint8_t* bytes, size_t size, const int* fds,
                         size_t count);

// Receives one message of at most `capacity` bytes and the descriptors that came with it (at most
// eight; received close-on-exec). The message's length, 0 when the other end has closed, -1 on an
// error; `cut` is set when the message or its descriptors did not fit.
long receiveWithDescriptors(int socket, uint8_t* bytes, size_t capacity, std::vector<int>* fds,
                            bool* cut);

// Writes all the bytes; false on an error or a closed reader.
bool writeAll(int fd, const uint8_t* data, size_t size);
