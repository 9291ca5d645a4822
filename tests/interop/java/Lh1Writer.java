// Writes files into an LHA archive with the "-lh1-" method of the jlha library.
//
//   java Lh1Writer OUT.lzh FILE...              one member per file, named by the file's index ("0", "1", ...)
//   java Lh1Writer --passes N OUT.lzh FILE...   first encodes the whole set N times in memory and prints
//                                               "pass K CPU_NANOSECONDS WALL_NANOSECONDS" for each pass
//                                               (CPU time of the encoding thread alone)
//   java Lh1Writer --keep-stored OUT.lzh FILE...  writes every file as the library decides, see below
//
// A file whose "-lh1-" stream would not be smaller than the file is left out of OUT.lzh and reported as
// "stored K" (unless --keep-stored): the library stores such a file instead, and its stored member comes out
// one byte too long, which breaks the archive for every reader.
import java.io.ByteArrayOutputStream;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Date;
import java.util.List;

import jp.gr.java_conf.dangan.util.lha.CompressMethod;
import jp.gr.java_conf.dangan.util.lha.LhaHeader;
import jp.gr.java_conf.dangan.util.lha.LhaOutputStream;
import jp.gr.java_conf.dangan.util.lha.LhaProperty;

public final class Lh1Writer {
    private static void writeArchive(OutputStream target, List<byte[]> files, List<Integer> members)
            throws IOException {
        LhaOutputStream archive = new LhaOutputStream(target);
        for (int i : members) {
            LhaHeader header = new LhaHeader(Integer.toString(i), new Date(0));
            header.setCompressMethod(CompressMethod.LH1);
            archive.putNextEntry(header);
            archive.write(files.get(i));
            archive.closeEntry();
        }
        archive.close();
    }

    private static int lh1StreamSize(byte[] file) throws IOException {
        ByteArrayOutputStream stream = new ByteArrayOutputStream();
        OutputStream encoder = CompressMethod.connectEncoder(stream, CompressMethod.LH1, LhaProperty.getProperties());
        encoder.write(file);
        encoder.close();
        return stream.size();
    }

    public static void main(String[] args) throws IOException {
        int at = 0;
        int passes = 0;
        boolean keepStored = false;
        for (;; ++at) {
            if (args[at].equals("--passes")) {
                passes = Integer.parseInt(args[++at]);
            } else if (args[at].equals("--keep-stored")) {
                keepStored = true;
            } else {
                break;
            }
        }
        String output = args[at++];
        List<byte[]> files = new ArrayList<>();
        List<Integer> all = new ArrayList<>();
        while (at < args.length) {
            all.add(files.size());
            files.add(Files.readAllBytes(Paths.get(args[at++])));
        }

        ThreadMXBean thread = ManagementFactory.getThreadMXBean();
        for (int pass = 1; pass <= passes; ++pass) {
            ByteArrayOutputStream memory = new ByteArrayOutputStream();
            long cpuStart = thread.getCurrentThreadCpuTime();
            long start = System.nanoTime();
            writeArchive(memory, files, all);
            long wall = System.nanoTime() - start;
            System.out.println("pass " + pass + " " + (thread.getCurrentThreadCpuTime() - cpuStart) + " " + wall);
        }

        List<Integer> members = new ArrayList<>();
        for (int i : all) {
            if (keepStored || lh1StreamSize(files.get(i)) < files.get(i).length) {
                members.add(i);
            } else {
                System.out.println("stored " + i);
            }
        }
        try (FileOutputStream out = new FileOutputStream(output)) {
            writeArchive(out, files, members);
        }
    }
}
