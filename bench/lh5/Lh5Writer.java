// Writes files into an LHA archive with the "-lh5-" method of the jlha library.
//
//   java Lh5Writer OUT.lzh FILE...              one member per file, named by its position ("0", "1", ...)
//   java Lh5Writer --passes N OUT.lzh FILE...   encodes the whole set N times in memory first and prints
//                                               "pass K WALL_NS CPU_NS" for each pass (the CPU time of the
//                                               encoding thread), then writes OUT.lzh
import java.io.ByteArrayOutputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Date;
import java.util.List;

import jp.gr.java_conf.dangan.util.lha.CompressMethod;
import jp.gr.java_conf.dangan.util.lha.LhaHeader;
import jp.gr.java_conf.dangan.util.lha.LhaOutputStream;

public final class Lh5Writer {
    private static void writeArchive(OutputStream target, List<byte[]> files) throws IOException {
        LhaOutputStream archive = new LhaOutputStream(target);
        for (int i = 0; i < files.size(); ++i) {
            LhaHeader header = new LhaHeader(Integer.toString(i), new Date(0));
            header.setCompressMethod(CompressMethod.LH5);
            archive.putNextEntry(header);
            archive.write(files.get(i));
            archive.closeEntry();
        }
        archive.close();
    }

    public static void main(String[] args) throws IOException {
        int at = 0;
        int passes = 0;
        if (args.length > 1 && args[0].equals("--passes")) {
            passes = Integer.parseInt(args[1]);
            at = 2;
        }
        String output = args[at++];
        List<byte[]> files = new ArrayList<>();
        while (at < args.length) files.add(Files.readAllBytes(Paths.get(args[at++])));

        ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        for (int pass = 1; pass <= passes; ++pass) {
            ByteArrayOutputStream memory = new ByteArrayOutputStream();
            long start = System.nanoTime();
            long cpuStart = threads.getCurrentThreadCpuTime();
            writeArchive(memory, files);
            long cpu = threads.getCurrentThreadCpuTime() - cpuStart;
            System.out.println("pass " + pass + " " + (System.nanoTime() - start) + " " + cpu);
        }
        try (FileOutputStream out = new FileOutputStream(output)) {
            writeArchive(out, files);
        }
    }
}
